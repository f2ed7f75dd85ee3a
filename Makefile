# Horn Rush — the two commands a person needs are `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Extra ctest flags, e.g. CTEST_FLAGS="-R Replay" or the retry CI uses.
CTEST_FLAGS ?=

.PHONY: all deps configure build run test bench format test-sanitize test-tsan fuzz fuzz-build package clean \
	live-server matchmaker web serve-web test-web bench-live

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/src/app/horn-rush $(ARGS)

# Live matches on this machine: `make live-server` in one terminal, `make matchmaker` in another,
# then two game windows (`make run`) press the live button.
live-server: deps
	@bash scripts/live-server.sh

matchmaker: build
	./$(BUILD)/src/app/horn-rush matchmaker $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 300 $(CTEST_FLAGS)

# The whole suite again under AddressSanitizer + UndefinedBehaviorSanitizer, in its own build
# folder. Any report fails the test that caused it (UBSan stops at its first finding too).
# Built without optimisation: it compiles about five times faster than -O2 under the
# sanitizers, and the suite is small enough that running it slower costs little.
SAN_BUILD ?= build-asan
SAN_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
test-sanitize: deps
	@cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHR_SANITIZE=ON -DHR_BUILD_BENCH=OFF \
		$(CMAKE_FLAGS) >/dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS)
	$(SAN_ENV) ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS) --timeout 600 $(CTEST_FLAGS)

# The suite under ThreadSanitizer, in its own build folder (not in CI: see the README for its
# time). Reports from inside the standard library's atomic<shared_ptr> and the tests' HTTP server
# library are suppressed by tests/tsan.supp; any other report fails the test that caused it.
TSAN_BUILD ?= build-tsan
TSAN_ENV = TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tests/tsan.supp
test-tsan: deps
	@cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHR_TSAN=ON -DHR_BUILD_BENCH=OFF \
		$(CMAKE_FLAGS) >/dev/null
	@cmake --build $(TSAN_BUILD) -j $(JOBS)
	$(TSAN_ENV) ctest --test-dir $(TSAN_BUILD) --output-on-failure -j $(JOBS) --timeout 900

# libFuzzer targets (clang): `make fuzz SECONDS=60` runs each for that long, FUZZ_PARALLEL at once.
FUZZ_BUILD ?= build-fuzz
SECONDS ?= 60
FUZZ_PARALLEL ?= 2
fuzz-build: deps
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DHR_FUZZ=ON \
		-DHR_BUILD_TESTS=OFF -DHR_BUILD_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_all

fuzz: fuzz-build
	bash fuzz/run.sh $(FUZZ_BUILD) $(SECONDS) $(FUZZ_PARALLEL)

# The .deb (CPack) in $(BUILD): the game, its resources, desktop entry, icons and metainfo.
package: build
	@cd $(BUILD) && cpack -G DEB

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b" || true; done

# Live matches under load (README, Live matches): its own server, matchmakers and real matches;
# LIVE_LOAD="--matches=500 --seconds=60" by default.
LIVE_LOAD ?= --matches=500 --seconds=60
bench-live: build
	./$(BUILD)/bench/load_live $(LIVE_LOAD)

format:
	@find src tests bench tools fuzz -name '*.cpp' -o -name '*.h' 2>/dev/null | xargs -r clang-format -i

# The web page, with Debian's Emscripten: the libraries from Debian's source packages are built once
# into $(WEB_BUILD)/deps, then the game into $(WEB_BUILD)/game; the page's files land in $(WEB_BUILD).
WEB_BUILD ?= build-web
WEB_PREFIX = $(abspath $(WEB_BUILD))/deps/prefix
HOST ?= 127.0.0.1
PORT ?= 8080
web: deps
	@JOBS=$(JOBS) bash scripts/web/build-deps.sh $(WEB_BUILD)
	@WEB_BUILD=$(WEB_BUILD) && . scripts/web/env.sh && \
		PKG_CONFIG_LIBDIR=$(WEB_PREFIX)/lib/pkgconfig:$(WEB_PREFIX)/share/pkgconfig \
		emcmake cmake -S . -B $(WEB_BUILD)/game -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DCMAKE_PREFIX_PATH=$(WEB_PREFIX) -DCMAKE_FIND_ROOT_PATH=$(WEB_PREFIX) \
		-DCMAKE_RUNTIME_OUTPUT_DIRECTORY=$(abspath $(WEB_BUILD)) >/dev/null && \
		cmake --build $(WEB_BUILD)/game -j $(JOBS) --target horn-rush

serve-web:
	@python3 scripts/web/serve.py --root $(WEB_BUILD) --host $(HOST) --port $(PORT)

# The page in headless Chromium, compared with the desktop build's screenshots of the same moments.
test-web: build web
	node tests/web/test-web.mjs $(WEB_BUILD) $(BUILD)/src/app/horn-rush $(WEB_BUILD)/test-web

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
