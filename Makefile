# Quick start:  make run   (install missing packages, build and start the simulator; options: make run ARGS="--scale 2")
#               make test  (build and run every test, plain and under the sanitizers)
JOBS ?= 2
GENERATOR ?= Ninja

.PHONY: all build run test test-plain test-sanitize bench deps have-deps artwork clean

all: build

build: have-deps
	cmake -S . -B build -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j $(JOBS)

run: build
	./build/climanova $(ARGS)

test: test-plain test-sanitize

test-plain: build
	ctest --test-dir build --output-on-failure -j $(JOBS)

test-sanitize: have-deps
	cmake -S . -B build-sanitize -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DCLIMANOVA_SANITIZE=ON
	cmake --build build-sanitize -j $(JOBS)
	ctest --test-dir build-sanitize --output-on-failure -j $(JOBS)

bench: build
	./build/bench_ticks

# Installs the Debian packages the build and the tests need (run as root or with sudo).
deps:
	./tools/install-deps.sh

# The first build on a fresh machine installs what is missing; later ones only check.
have-deps:
	@./tools/install-deps.sh --if-missing

# Regenerates the pictures and the segment rectangle table from resources/artwork/.
artwork:
	/usr/bin/python3 tools/make_artwork.py

clean:
	rm -rf build build-sanitize
