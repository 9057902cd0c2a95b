# VELK: `make run` sets everything up and opens the program on the sample library;
# `make test` sets everything up and runs every test headless;
# `make package` builds the Debian package, `make package-check` builds it and runs its checks;
# `make windows` cross-builds VELK for Windows, tests it under wine and makes its installer.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr
# STRICT=1 (as CI builds) makes every compiler warning an error.
STRICT ?= 0
WARNING_FLAGS = -DVELK_WARNINGS_AS_ERRORS=$(if $(filter 1,$(STRICT)),ON,OFF)
# ccache, where installed, makes rebuilds fast.
LAUNCHER_FLAGS = $(if $(shell command -v ccache 2>/dev/null),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

.PHONY: deps configure build run test sanitize package package-check bench fuzz clean windows-sdk windows \
        windows-check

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

# Windows (packaging/windows/README.md): VELK cross-built for 64-bit Windows against the SDK (Qt and
# libmdb built for mingw-w64), which is unpacked once from WIN_SDK_ARCHIVE into WIN_SDK; with
# WIN_SDK_ARCHIVE= the folder WIN_SDK serves as it is (an SDK rebuilt by tools/windows/build-sdk.sh).
WIN_SDK_ARCHIVE ?= ../shared/winsdk/velk-win-sdk.tar.xz
WIN_SDK ?= $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/velk-win-sdk
WIN_BUILD ?= build-windows
# Optimised as the Linux build (-O2), without debug information: mingw's objects with it are three
# times the size and the build a quarter slower (WIN_BUILD_TYPE=RelWithDebInfo to debug under wine).
WIN_BUILD_TYPE ?= Release

windows-sdk:
	@sh tools/windows/install-deps.sh
	$(if $(WIN_SDK_ARCHIVE),@sh tools/windows/unpack-sdk.sh "$(WIN_SDK_ARCHIVE)" "$(WIN_SDK)")

# The build (warnings count as in every build), every test as a Windows program under wine, and the
# installer, $(WIN_BUILD)/velk-setup-VERSION.exe.
windows: windows-sdk
	cmake -S . -B $(WIN_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=$(WIN_SDK)/toolchain-mingw64.cmake \
	      -DCMAKE_BUILD_TYPE=$(WIN_BUILD_TYPE) "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" $(WARNING_FLAGS) $(LAUNCHER_FLAGS)
	cmake --build $(WIN_BUILD) -j $(JOBS)
	sh tools/windows/run-tests.sh $(WIN_BUILD) $(WIN_SDK)
	cmake --build $(WIN_BUILD) --target velk-installer

# `make windows`, then the installer in a fresh wine prefix: the owner's files through install,
# repair, upgrade, the copy of a chosen catalogue and removal, also with VELK open and with a file
# in use; the installed program on a folder with a non-ASCII name, and the fonts of its PDF. Without
# the SDK archive it says so in one line and succeeds, so that CI's Linux result stands; `make
# windows` by hand fails instead.
windows-check:
	@if [ -n "$(WIN_SDK_ARCHIVE)" ] && [ ! -f "$(WIN_SDK_ARCHIVE)" ]; then \
	  echo "AVISO: no está el SDK de Windows ($(WIN_SDK_ARCHIVE)): no se compila ni se prueba la versión para Windows."; \
	else \
	  $(MAKE) windows && cmake --build $(WIN_BUILD) --target velk-screenshots && \
	  sh packaging/windows/check-installer.sh "$$(ls -t $(WIN_BUILD)/velk-setup-*.exe | head -n 1)"; \
	fi

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) build-fuzz $(WIN_BUILD)
