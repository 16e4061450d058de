# Two commands for a fresh machine: `make run` and `make test`.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/asan
PROGRAM_DIR := build/program

DEB_PACKAGES := cmake g++ make pkg-config binutils qt6-base-dev qt6-base-dev-tools libqt6printsupport6 \
	libjpeg-dev zlib1g-dev libgtest-dev libgmock-dev fonts-ipafont-gothic fonts-ipafont-mincho \
	xvfb xauth libgl-dev xdg-utils

.PHONY: run test deps build program bench clean

deps:
	@missing=""; for p in $(DEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  SUDO=""; [ "$$(id -u)" -ne 0 ] && SUDO=sudo; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi

build: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DQWEAVE_TESTS=OFF >/dev/null
	cmake --build $(RELEASE_DIR) -j $(JOBS)

# The program folder: the executable with the installation's files beside it.
# Updated in place, so the settings file and the programs saved in the user
# folders survive the next `make run`.
program: build
	mkdir -p $(PROGRAM_DIR)/User_pKnit $(PROGRAM_DIR)/User_HX9P $(PROGRAM_DIR)/User_NB
	cp -r install/. $(PROGRAM_DIR)/
	cp $(RELEASE_DIR)/QWeave_Hx9P $(RELEASE_DIR)/QWeaveSetupMenu $(PROGRAM_DIR)/

run: program
	cd $(PROGRAM_DIR) && ./QWeave_Hx9P

test: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DQWEAVE_SANITIZE=ON -DQWEAVE_TESTS=ON >/dev/null
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && QT_QPA_PLATFORM=offscreen ctest -j $(JOBS) --output-on-failure --timeout 300

bench: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DQWEAVE_BENCH=ON >/dev/null
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	@for b in $(RELEASE_DIR)/bench_*; do [ -f "$$b" ] && [ -x "$$b" ] || continue; echo "== $$b"; QT_QPA_PLATFORM=offscreen timeout 300 $$b; done

clean:
	rm -rf build
