# Two commands for a fresh machine: `make run` and `make test`.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/asan
PROGRAM_DIR := build/program
FUZZ_DIR := build/fuzz
# Seconds each reader's harness runs under `make fuzz`.
FUZZ_SECONDS ?= 60
FUZZ_PACKAGES := clang-14 libclang-rt-14-dev

DEB_PACKAGES := cmake g++ make pkg-config binutils qt6-base-dev qt6-base-dev-tools libqt6printsupport6 \
	libjpeg-dev zlib1g-dev libgtest-dev libgmock-dev fonts-ipafont-gothic fonts-ipafont-mincho \
	xvfb xauth libgl-dev xdg-utils qt6-translations-l10n

.PHONY: run test deps install-packages build program bench fuzz monkey clean

deps:
	@$(MAKE) --no-print-directory install-packages PACKAGES="$(DEB_PACKAGES)"

install-packages:
	@missing=""; for p in $(PACKAGES); do \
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
# folders survive the next `make run`; an installed file the user changed
# (a message list the language editor saved, the menu settings, a build
# script) is kept and named on the terminal (tools/install_program.sh).
program: build
	mkdir -p $(PROGRAM_DIR)/User_pKnit $(PROGRAM_DIR)/User_HX9P $(PROGRAM_DIR)/User_NB
	tools/install_program.sh install $(PROGRAM_DIR)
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

# libFuzzer harnesses of the readers (fuzz/), built with clang in their own
# folder; each runs FUZZ_SECONDS from its seeds in tests/data/fuzz/<reader>/.
# New corpus entries stay in build/fuzz/corpus, crashes in build/fuzz/crashes.
fuzz: deps
	@$(MAKE) --no-print-directory install-packages PACKAGES="$(FUZZ_PACKAGES)"
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
	  -DCMAKE_CXX_COMPILER=clang++-14 -DQWEAVE_FUZZ=ON -DQWEAVE_TESTS=OFF >/dev/null
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	@mkdir -p $(FUZZ_DIR)/crashes; failed=""; \
	for f in $(FUZZ_DIR)/fuzz_*; do \
	  [ -f "$$f" ] && [ -x "$$f" ] || continue; r=$${f##*/fuzz_}; \
	  mkdir -p $(FUZZ_DIR)/corpus/$$r; \
	  echo "== $$r ($(FUZZ_SECONDS) s)"; \
	  if QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 $$f -max_total_time=$(FUZZ_SECONDS) \
	      -max_len=65536 -rss_limit_mb=4096 -timeout=30 -print_final_stats=1 \
	      -artifact_prefix=$(FUZZ_DIR)/crashes/$$r- $(FUZZ_DIR)/corpus/$$r tests/data/fuzz/$$r \
	      > $(FUZZ_DIR)/$$r.log 2>&1; then \
	    grep -E '^stat::number_of_executed_units' $(FUZZ_DIR)/$$r.log | sed "s/^stat::number_of_executed_units: */   executions: /"; \
	  else \
	    failed="$$failed $$r"; grep -E 'ERROR|SUMMARY|Test unit written' $(FUZZ_DIR)/$$r.log | head -5; \
	    grep -oE '^#[0-9]+' $(FUZZ_DIR)/$$r.log | tail -1 | sed "s/^#/   executions before it: /"; \
	  fi; \
	done; \
	if [ -n "$$failed" ]; then echo "Crashes in:$$failed (logs in $(FUZZ_DIR))"; exit 1; fi

# The seeded random user (tests/test_monkey.cpp) for as long as asked, one
# process per seed, JOBS at a time: make monkey SEEDS=1-100 SECONDS=60 JOBS=8
SEEDS ?= 1-20
SECONDS ?= 30
MONKEY_LOGS := $(TEST_DIR)/monkey
monkey: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DQWEAVE_SANITIZE=ON -DQWEAVE_TESTS=ON >/dev/null
	cmake --build $(TEST_DIR) -j $(JOBS) --target test_monkey
	@rm -rf $(MONKEY_LOGS) && mkdir -p $(MONKEY_LOGS)
	@seq $(firstword $(subst -, ,$(SEEDS))) $(lastword $(subst -, ,$(SEEDS))) | xargs -P $(JOBS) -I{} sh -c \
	  'QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 QWEAVE_MONKEY_SEEDS={} QWEAVE_MONKEY_SECONDS=$(SECONDS) \
	   $(TEST_DIR)/test_monkey > $(MONKEY_LOGS)/seed-{}.log 2>&1 || echo "seed {} FAILED: $(MONKEY_LOGS)/seed-{}.log"'
	@grep -h '^monkey seed' $(MONKEY_LOGS)/seed-*.log | awk '{n++; a += $$4} END {printf "%d seeds x $(SECONDS) s: %d actions\n", n, a}'
	@failed=$$(grep -L '^\[  PASSED  \] 1 test' $(MONKEY_LOGS)/seed-*.log | wc -l); echo "$$failed seeds with findings"; [ "$$failed" -eq 0 ]

clean:
	rm -rf build
