# The everyday commands. Each one installs the packages it needs that are
# missing first (tools/install-deps.sh; that step needs root or sudo only
# when something is missing): make demo the demo's, make install the
# build's, the others the tests'.
#   make demo     build the program and start it in a directory of demo sounds
#   make test     build with the sanitizers and run every test
#   make bench    build and run the benchmarks
#   make fuzz     build the fuzz targets with clang and run each a minute
#   make install  install the program and its manual page (PREFIX=/usr/local)
#   make deb      build the Debian package (build/package/soundmenu_*.deb)
#   make windows  cross-build soundmenu.exe (build/windows/app) with MinGW-w64
#   make windows-tests  the shared code's tests, cross-built, under wine
#                 (make test runs them too, as one test of its ctest)
#   make windows-zip    the zip a Windows user takes (build/windows/*.zip)
#   make clean    remove the build trees and the demo directory

PREFIX ?= /usr/local
JOBS := $(shell nproc 2>/dev/null || echo 2)
TEST_TIMEOUT ?= 300

FUZZ_SECONDS ?= 60
CI_FUZZ_SECONDS ?= 20
FUZZERS := line_reader_fuzz item_reader_fuzz key_decoder_fuzz \
  joystick_decoder_fuzz command_interpreter_fuzz

TEST_DIR := build/test
FUZZ_DIR := build/fuzz
MEMCHECK_DIR := build/memcheck
RELEASE_DIR := build/release
PACKAGE_DIR := build/package
WINDOWS_DIR := build/windows
DEMO_DIR := demo

.PHONY: all deps deps-build deps-demo deps-tests test unit-tests memcheck fuzz \
  release demo bench procbench install deb windows windows-tests windows-zip clean

# A dry run: make -n demo INSTALL_DEPS='tools/install-deps.sh --dry-run'
INSTALL_DEPS ?= tools/install-deps.sh

all: release

deps: deps-tests

deps-build deps-demo deps-tests: deps-%:
	$(INSTALL_DEPS) $*

# The fuzz targets run first, so that ctest's summary closes the output.
test: deps-tests
	$(MAKE) fuzz FUZZ_SECONDS=$(CI_FUZZ_SECONDS)
	$(MAKE) memcheck
	$(MAKE) unit-tests

# A long run's memory, without the sanitizers: held bytes must not grow,
# and valgrind must find no leak or bad access.
memcheck: deps-tests
	cmake -S . -B $(MEMCHECK_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DSOUNDMENU_TESTS=ON -DSOUNDMENU_SANITIZERS=OFF
	cmake --build $(MEMCHECK_DIR) --target soak_memory
	ctest --test-dir $(MEMCHECK_DIR) -R '^soak_memory' --output-on-failure --timeout $(TEST_TIMEOUT)

unit-tests: deps-tests
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DSOUNDMENU_TESTS=ON -DSOUNDMENU_SANITIZERS=ON
	cmake --build $(TEST_DIR)
	ctest --test-dir $(TEST_DIR) --output-on-failure -j$(JOBS) --timeout $(TEST_TIMEOUT)

# The fuzz targets need clang's libFuzzer; `make test` runs each briefly so
# that a finding, once made, stays found.
fuzz: deps-tests
	CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSOUNDMENU_FUZZ=ON -DSOUNDMENU_TESTS=OFF
	cmake --build $(FUZZ_DIR) --target $(FUZZERS)
	tools/run-fuzzers.sh $(FUZZ_DIR)/fuzz $(FUZZ_SECONDS) $(FUZZERS)

# One release tree serves the demo, the benchmarks and the install. It
# builds the benchmarks once make bench or procbench has asked for them, so
# that the demo needs none of their packages. The targets that need more
# than the build's packages install theirs first, then make the release
# (one after the other, so that two installs never run at once).
release: deps-build
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DSOUNDMENU_TESTS=OFF -DSOUNDMENU_SANITIZERS=OFF
	cmake --build $(RELEASE_DIR) --target soundmenu

demo: deps-demo
	$(MAKE) --no-print-directory release
	tools/make-demo.sh $(DEMO_DIR)
	cd $(DEMO_DIR) && ../$(RELEASE_DIR)/app/soundmenu

bench: deps-tests
	$(MAKE) --no-print-directory release
	cmake -S . -B $(RELEASE_DIR) -DSOUNDMENU_BENCH=ON
	cmake --build $(RELEASE_DIR) --target soundmenu_bench
	$(RELEASE_DIR)/bench/soundmenu_bench

procbench: deps-tests
	$(MAKE) --no-print-directory release
	cmake -S . -B $(RELEASE_DIR) -DSOUNDMENU_BENCH=ON
	cmake --build $(RELEASE_DIR) --target soundmenu_process_bench
	$(RELEASE_DIR)/bench/soundmenu_process_bench

install: release
	cmake --build $(RELEASE_DIR) --target soundmenu_documents
	cmake --install $(RELEASE_DIR) --prefix $(PREFIX)

# A release tree of its own, so that no sanitizer or test build is packaged.
deb: deps-tests
	deb="$$(tools/build-deb.sh . $(PACKAGE_DIR))" && lintian --fail-on error "$$deb" && echo "$$deb"

# One tree for Windows: the program users take, in release, and the tests,
# which ctest runs under wine in a prefix of the tree's own.
windows: deps-tests
	cmake -S . -B $(WINDOWS_DIR) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DSOUNDMENU_TESTS=ON
	cmake --build $(WINDOWS_DIR) --target soundmenu

# The wine prefix first: the build's test discovery runs under it.
windows-tests: windows
	tools/wine-run.sh --prepare $(WINDOWS_DIR)
	cmake --build $(WINDOWS_DIR)
	ctest --test-dir $(WINDOWS_DIR) --output-on-failure -j$(JOBS) --timeout $(TEST_TIMEOUT)

windows-zip: windows
	cmake --build $(WINDOWS_DIR) --target soundmenu_windows_zip

clean:
	tools/wine-run.sh --stop $(WINDOWS_DIR)
	rm -rf $(TEST_DIR) $(RELEASE_DIR) $(FUZZ_DIR) $(MEMCHECK_DIR) $(PACKAGE_DIR) $(DEMO_DIR) $(WINDOWS_DIR)
	rmdir build 2>/dev/null || true
