# Quick start:  make run   (install missing packages, build and start the simulator; options: make run ARGS="--scale 2")
#               make test  (build and run every test: GCC, GCC under the sanitizers, clang, the fuzzers)
JOBS ?= 2
GENERATOR ?= Ninja
PREFIX ?= /usr/local

CONFIGURE = cmake -S . -G $(GENERATOR)

.PHONY: web serve-web test-web bench-web screenshot-web all build program run have-display install readme test test-release test-sanitize test-clang test-core-alone test-fuzz fuzz build-fuzz-targets bench deps have-deps artwork clean

all: build

# The user's build: optimised, warnings stay warnings.
build: have-deps
	$(CONFIGURE) -B build -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j $(JOBS)

# What running needs and nothing more: the program alone (not the tests or the benchmark).
program: have-deps
	$(CONFIGURE) -B build -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j $(JOBS) --target climanova

# The window needs a display: without one, say what works instead before the long build.
run: have-display
	@$(MAKE) --no-print-directory program
	./build/climanova $(ARGS)

# Fails at once, with what to do, when the window could not open (the headless runs and the
# lists need no display).
have-display:
	@case " $(ARGS) " in *" --headless "*|*" --help "*|*" -h "*|*" --list-"*) exit 0 ;; esac; \
	if [ -z "$${DISPLAY}$${WAYLAND_DISPLAY}$${SDL_VIDEODRIVER}" ]; then \
	    echo "make run: there is no display (DISPLAY is not set), so the window cannot open." >&2; \
	    echo "Without a display the simulator runs headless; build it with 'make program', then:" >&2; \
	    echo "  ./build/climanova --headless --ticks 20 --screenshot shot.png" >&2; \
	    echo "  ./build/climanova --headless --scenario scenarios/temporary-override.yaml" >&2; \
	    echo "or in one go: make run ARGS=\"--headless --ticks 20 --screenshot shot.png\"" >&2; \
	    exit 1; \
	fi

# Installs the program, its man page and a desktop entry with the icon under PREFIX
# (default /usr/local; DESTDIR is honoured): make program && sudo make install
install: program
	cmake --build build --target climanova_man_page
	cmake --install build --prefix "$(PREFIX)"

# Rewrites the README's reference section from the manual, docs/climanova.md.
readme:
	/usr/bin/python3 tools/make_readme.py

# Every test in three builds of their own, with warnings as errors: GCC Release, GCC Debug
# under AddressSanitizer and UndefinedBehaviorSanitizer, clang Release; then the firmware
# and the simulator's core alone, as on a machine without SDL, X11, yaml-cpp or GoogleTest;
# then the web page in headless chromium, and every fuzz target for a bounded time under
# the sanitizers.
test: test-release test-sanitize test-clang test-core-alone test-web test-fuzz

# $(call build-and-test,FOLDER,CMAKE OPTIONS)
define build-and-test
	$(CONFIGURE) -B $(1) -DCLIMANOVA_WERROR=ON $(2)
	cmake --build $(1) -j $(JOBS)
	ctest --test-dir $(1) --output-on-failure -j $(JOBS)
endef

test-release: have-deps
	$(call build-and-test,build-test,-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++)

test-sanitize: have-deps
	$(call build-and-test,build-sanitize,-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=g++ -DCLIMANOVA_SANITIZE=ON)

test-clang: have-deps
	$(call build-and-test,build-clang,-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++)

test-core-alone: have-deps
	$(CONFIGURE) -B build-core -DCMAKE_BUILD_TYPE=Release -DCLIMANOVA_WERROR=ON \
	    -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON \
	    -DCMAKE_DISABLE_FIND_PACKAGE_yaml-cpp=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
	cmake --build build-core -j $(JOBS) --target firmware climanova_core climanova_scenario

# The fuzz targets (tests/fuzz/) built with libFuzzer, clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, each run FUZZ_SECONDS (make test) or FUZZ_LONG_SECONDS (make
# fuzz). What they find lands in build-fuzz/fuzz-findings/.
FUZZ_SECONDS ?= 45
FUZZ_LONG_SECONDS ?= 900
FUZZ_TARGETS = fuzz_device fuzz_scenario fuzz_device_files

build-fuzz-targets: have-deps
	$(CONFIGURE) -B build-fuzz -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
	    -DCLIMANOVA_FUZZ=ON -DCLIMANOVA_WERROR=ON
	cmake --build build-fuzz -j $(JOBS) --target $(FUZZ_TARGETS)

test-fuzz: build-fuzz-targets
	./tools/run_fuzz.sh build-fuzz $(FUZZ_SECONDS)

fuzz: build-fuzz-targets
	./tools/run_fuzz.sh build-fuzz $(FUZZ_LONG_SECONDS)

# The web page: the firmware and the core in WebAssembly (Debian's emscripten), with the
# page's files, in build-web/, a folder any static web server can serve.
WEB_PORT ?= 8000
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs  # where Debian's emscripten finds its acorn
web: have-deps pcsim/frontends/web/node_modules/.package-lock.json
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B build-emscripten -G $(GENERATOR) \
	    -DCMAKE_BUILD_TYPE=Release -DCLIMANOVA_WERROR=ON -DCLIMANOVA_WEB_SITE=$(CURDIR)/build-web \
	    -DCLIMANOVA_NATIVE_PROGRAM=$(CURDIR)/build-test/climanova
	$(EMSCRIPTEN_ENV) cmake --build build-emscripten -j $(JOBS) --target climanova_web

serve-web: web
	@echo "The simulator's page: http://127.0.0.1:$(WEB_PORT)/  (Ctrl+C stops the server)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build-web

# The page in headless chromium; the pixel comparison needs the native program of build-test.
test-web: web test-release tests/web/node_modules/.package-lock.json
	ctest --test-dir build-emscripten --output-on-failure

# Ticks per second of the page's WebAssembly core against the native one.
bench-web: web test-release tests/web/node_modules/.package-lock.json
	cd tests/web && node bench_page.mjs --site $(CURDIR)/build-web --native $(CURDIR)/build-test/climanova

# The README's picture of the page, docs/web-page.png (on demand).
screenshot-web: web tests/web/node_modules/.package-lock.json
	cd tests/web && node page_screenshot.mjs --site $(CURDIR)/build-web --out $(CURDIR)/docs/web-page.png

# What npm brings: the page's YAML parser, and the browser tests' playwright-core.
%/node_modules/.package-lock.json: %/package.json %/package-lock.json
	npm ci --prefix $* --no-audit --no-fund

# Programs that print figures: the firmware's ticks per second, what the room costs a
# headless tick, a suite's scenarios per second, and the window with the panel at --speed
# 1000 under Xvfb.
bench: build
	./build/bench_ticks
	./build/bench_room
	./build/bench_suite ./build/climanova
	./tools/bench_window.sh ./build/climanova

# Installs the Debian packages the build and the tests need (run as root or with sudo).
deps:
	./tools/install-deps.sh

# The first build on a fresh machine installs what is missing; later ones only check.
have-deps:
	@./tools/install-deps.sh --if-missing

# Regenerates the pictures and the geometry tables (pcsim/core/segment_rects.cpp,
# device_layout.h) from resources/artwork/.
artwork:
	/usr/bin/python3 tools/make_artwork.py

clean:
	rm -rf build build-test build-sanitize build-clang build-core build-emscripten build-web build-fuzz
