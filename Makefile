# Quick start:  make run   (install missing packages, build and start the simulator; options: make run ARGS="--scale 2")
#               make test  (build and run every test: GCC, GCC under the sanitizers, clang)
JOBS ?= 2
GENERATOR ?= Ninja

CONFIGURE = cmake -S . -G $(GENERATOR)

.PHONY: all build run test test-release test-sanitize test-clang test-core-alone bench deps have-deps artwork clean

all: build

# The user's build: optimised, warnings stay warnings.
build: have-deps
	$(CONFIGURE) -B build -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j $(JOBS)

run: build
	./build/climanova $(ARGS)

# Every test in three builds of their own, with warnings as errors: GCC Release, GCC Debug
# under AddressSanitizer and UndefinedBehaviorSanitizer, clang Release; then the firmware
# and the simulator's core alone, as on a machine without SDL, X11, yaml-cpp or GoogleTest.
test: test-release test-sanitize test-clang test-core-alone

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

# Programs that print figures: the firmware's ticks per second, what the room costs a
# headless tick, and the window with the panel at --speed 1000 under Xvfb.
bench: build
	./build/bench_ticks
	./build/bench_room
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
	rm -rf build build-test build-sanitize build-clang build-core
