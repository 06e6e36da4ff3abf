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

# The web page and the WebAssembly simulator (build/web/ is what a static server serves).
web: bootstrap $(RELEASE)/build.ninja $(WEB)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS) --target wobblegrid-ui-atlas
	cmake --build $(WEB) -j $(JOBS)

# Serves build/web on 127.0.0.1 and prints the address to open.
web-serve: web
	@scripts/serve_web.py $(WEB)

# With a display: the game window on the player's current level. Without one: one line saying so,
# then the web game is built and served on 127.0.0.1 (one line gives the address to open).
play: bootstrap $(RELEASE)/build.ninja
	@if reason=$$(scripts/display_reachable.py); then \
	  cmake --build $(RELEASE) -j $(JOBS) --target wobblegrid && $(RELEASE)/app/wobblegrid; \
	else \
	  echo "$$reason: serving the web game instead of opening the game window"; \
	  $(MAKE) --no-print-directory web-serve; \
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
	$(MAKE) --no-print-directory web
	WG_NODE_MODULES=$(WEB)/npm/node_modules node bench/web/report.js $(WEB) $(WEB)/bare

clean:
	rm -rf build
