# VELK: `make run` sets everything up and opens the program on the sample library;
# `make test` sets everything up and runs every test headless;
# `make package` builds the Debian package, `make package-check` builds it and runs its checks.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr
# STRICT=1 (as CI builds) makes every compiler warning an error.
STRICT ?= 0
WARNING_FLAGS = -DVELK_WARNINGS_AS_ERRORS=$(if $(filter 1,$(STRICT)),ON,OFF)
# ccache, where installed, makes rebuilds fast.
LAUNCHER_FLAGS = $(if $(shell command -v ccache 2>/dev/null),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

.PHONY: deps configure build run test sanitize package package-check bench fuzz clean

deps:
	@sh tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(WARNING_FLAGS) $(LAUNCHER_FLAGS)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/velk $(BUILD)/sample

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Every test again in a build of its own with AddressSanitizer and UndefinedBehaviorSanitizer (a
# debug build, so that the program's own assertions are on too).
SANITIZE_BUILD ?= build-sanitize
sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVELK_SANITIZE=ON $(WARNING_FLAGS) $(LAUNCHER_FLAGS)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS)

package: build
	@sh tools/install-deps.sh package
	cd $(BUILD) && cpack -G DEB

package-check: package
	sh packaging/check-package.sh "$$(ls -t $(BUILD)/velk_*.deb | head -n 1)"

bench: build
	cmake --build $(BUILD) --target velk-bench velk-bench-screens velk-bench-list velk-report-bench -j $(JOBS)
	$(BUILD)/bin/velk-bench
	$(BUILD)/bin/velk-bench-screens
	$(BUILD)/bin/velk-bench-list
	$(BUILD)/bin/velk-report-bench

fuzz: deps
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DVELK_FUZZ=ON >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target velk-fuzzers

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) build-fuzz
