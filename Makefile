# Entry points; each one installs what is missing first.
#   make demo   build and run the main job on the sample logo
#   make check  build and run the fast tests (label "fast"): while working
#   make test   build and run every test (normal and sanitizer builds)
#   make run    build and start the program
#   make fuzz   run each fuzzer for FUZZ_SECONDS
#   make bench  run the benchmarks
#   make package  build dist/zedovude_<version>_<arch>.deb
#   make check-package  validate that package and try it unpacked
#   make windows       cross-build for Windows (MinGW-w64, Qt built once)
#   make test-windows  run the Windows build's tests under Wine

BUILD       ?= build
WIN_BUILD   ?= build-windows
ASAN_BUILD  ?= build-asan
FUZZ_BUILD  ?= build-fuzz
FUZZ_SECONDS ?= 30
JOBS        ?= $(shell nproc)
SAMPLE      := assets/sample-logo.bmp
CLI         := $(BUILD)/tools/zedovude-cli

.PHONY: deps build demo check test test-main test-asan fuzz bench run package check-package clean \
        windows-deps qt-windows windows test-windows

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

demo: build
	@scripts/demo $(BUILD)

# The tests that need no window, no sanitizer build and no long wait.
check: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest -L fast --output-on-failure -j $(JOBS)

test: test-main test-asan

test-main: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEDOVUDE_SANITIZE=ON -DZEDOVUDE_GUI=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

fuzz: deps
	@CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEDOVUDE_FUZZ=ON -DZEDOVUDE_GUI=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_logo fuzz_answer fuzz_picture
	@scripts/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: build
	@scripts/bench $(BUILD)

# CPack installs the build under /usr into the package; the package goes
# to dist/.
package: build
	@rm -f $(BUILD)/package/*.deb
	@cd $(BUILD) && cpack -G DEB
	@mkdir -p dist && cp $(BUILD)/package/*.deb dist/

check-package: package
	@packaging/check-package dist/zedovude_$(shell sed -n 's/^project(zedovude VERSION \([^ )]*\).*/\1/p' CMakeLists.txt)_$(shell dpkg --print-architecture).deb

run: build
	@scripts/run $(BUILD)

# Windows: the MinGW-w64 tool chain, Wine and NSIS; Qt for MinGW built from
# Debian's source once and kept in the cache folder
# (scripts/build-qt-windows); the parts ported so far, cross-built; their
# tests under Wine, each run in a namespace of its own that no real serial
# port reaches (scripts/wine-run).
windows-deps:
	@scripts/install-windows-deps

qt-windows: windows-deps
	@JOBS=$(JOBS) scripts/build-qt-windows >/dev/null

windows: qt-windows
	@cmake -S . -B $(WIN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DZEDOVUDE_QT_MINGW_PREFIX="$$(scripts/build-qt-windows --print-prefix)" >/dev/null
	@cmake --build $(WIN_BUILD) -j $(JOBS)

# The window test needs Xvfb and openbox from the Linux build's packages.
test-windows: deps windows
	cd $(WIN_BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WIN_BUILD)
