# Front for the CMake build. `make play` plays the game, `make test` installs what is missing,
# builds the Release and the sanitizer configurations and runs every test; `make bench` runs the
# benchmarks (never part of `make test`).
JOBS ?= $(shell nproc)
GEN := -G Ninja
RELEASE := build/release
ASAN := build/asan
BENCH := build/bench
WEB := build/web
# Debian's em++ finds its JavaScript tools only through this.
export NODE_PATH := /usr/share/nodejs

.PHONY: all bootstrap configure build play test test-release test-asan test-web web web-serve bench clean

all: build

bootstrap:
	@scripts/bootstrap.sh

$(RELEASE)/build.ninja: | bootstrap
	cmake -S . -B $(RELEASE) $(GEN) -DCMAKE_BUILD_TYPE=Release

$(ASAN)/build.ninja: | bootstrap
	cmake -S . -B $(ASAN) $(GEN) -DCMAKE_BUILD_TYPE=Debug -DWG_SANITIZE=ON -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g"

build: bootstrap $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS)

$(WEB)/build.ninja: | bootstrap
	emcmake cmake -S . -B $(WEB) $(GEN) -DCMAKE_BUILD_TYPE=Release -DWG_NATIVE_SIM=$(abspath $(RELEASE))/app/wobblegrid-sim -DWG_NATIVE_PACKED_CONTENT=$(abspath $(RELEASE))/packed-content

# The web page and the WebAssembly simulator (build/web/page/ is what a static server serves).
web: bootstrap $(WEB)/build.ninja
	cmake --build $(WEB) -j $(JOBS)

# With a display: the game window on the player's current level. Without one: one line saying so,
# then the simulator plays the first level with a few moves, drawing the board after each on the
# terminal (the full trace goes to build/demo-trace.json).
play: bootstrap $(RELEASE)/build.ninja
	@if reason=$$(scripts/display_reachable.py); then \
	  cmake --build $(RELEASE) -j $(JOBS) --target wobblegrid && $(RELEASE)/app/wobblegrid; \
	else \
	  echo "$$reason: playing the terminal demonstration instead of opening the game window"; \
	  cmake --build $(RELEASE) -j $(JOBS) --target wobblegrid-sim > /dev/null && \
	  $(RELEASE)/app/wobblegrid-sim --demo > build/demo-trace.json && \
	  echo "the full trace of this game is in build/demo-trace.json"; \
	fi

test-release: bootstrap $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS)
	ctest --test-dir $(RELEASE) --output-on-failure -j $(JOBS)

test-asan: bootstrap $(ASAN)/build.ninja
	cmake --build $(ASAN) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(abspath tests/support/lsan.supp) \
	  ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)

# Needs the native simulator (the web build's traces are compared with it).
test-web: test-release web
	ctest --test-dir $(WEB) --output-on-failure -j $(JOBS)

test: test-release test-asan test-web

bench: bootstrap
	cmake -S . -B $(BENCH) $(GEN) -DCMAKE_BUILD_TYPE=Release -DWG_BUILD_BENCH=ON -DWG_BUILD_TESTS=OFF
	cmake --build $(BENCH) -j $(JOBS)
	$(BENCH)/bench/wobblegrid-bench

clean:
	rm -rf build
