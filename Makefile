# The everyday commands. Each one installs what is missing first (that step
# needs root or sudo only when something is missing).
#   make demo     build the program and start it in a directory of demo sounds
#   make test     build with the sanitizers and run every test
#   make bench    build and run the benchmarks
#   make install  install the program and its manual page (PREFIX=/usr/local)
#   make clean    remove the build trees and the demo directory

PREFIX ?= /usr/local
JOBS := $(shell nproc 2>/dev/null || echo 2)
TEST_TIMEOUT ?= 300

TEST_DIR := build/test
RELEASE_DIR := build/release
DEMO_DIR := demo

.PHONY: all deps test release demo bench install clean

all: release

deps:
	tools/install-deps.sh

test: deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DSOUNDMENU_TESTS=ON -DSOUNDMENU_SANITIZERS=ON
	cmake --build $(TEST_DIR)
	ctest --test-dir $(TEST_DIR) --output-on-failure -j$(JOBS) --timeout $(TEST_TIMEOUT)

# One release tree serves the demo, the benchmarks and the install.
release: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DSOUNDMENU_TESTS=OFF -DSOUNDMENU_SANITIZERS=OFF -DSOUNDMENU_BENCH=ON
	cmake --build $(RELEASE_DIR) --target soundmenu

demo: release
	tools/make-demo.sh $(DEMO_DIR)
	cd $(DEMO_DIR) && ../$(RELEASE_DIR)/app/soundmenu

bench: release
	cmake --build $(RELEASE_DIR) --target soundmenu_bench
	$(RELEASE_DIR)/bench/soundmenu_bench

install: release
	cmake --install $(RELEASE_DIR) --prefix $(PREFIX)

clean:
	rm -rf $(TEST_DIR) $(RELEASE_DIR) $(DEMO_DIR)
	rmdir build 2>/dev/null || true
