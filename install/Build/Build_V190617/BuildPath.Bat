PATH=/usr/local/bin:/usr/bin:/bin:
rem The line above is put in front of PATH while the build script runs.
