# VELK: `make run` sets everything up and opens the program on the sample library;
# `make test` sets everything up and runs every test headless.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELK_INSTALL_DIR=$(CURDIR)/$(BUILD)/sample/

.PHONY: deps configure build run test bench fuzz clean

deps:
	@sh tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/velk

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	cmake --build $(BUILD) --target velk-bench velk-bench-screens -j $(JOBS)
	$(BUILD)/bin/velk-bench
	$(BUILD)/bin/velk-bench-screens

fuzz: deps
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DVELK_FUZZ=ON >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target velk-fuzzers

clean:
	rm -rf $(BUILD) build-fuzz
