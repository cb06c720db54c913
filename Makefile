# Thin wrapper over CMake. Every target first installs (or names) the Debian
# packages it needs; `./go TARGET` does the same where make itself is missing.
# `make help` lists the targets: each one's "## ..." comment on its own line.
BUILD      ?= build
ASAN_BUILD ?= build-asan
WIN_BUILD  ?= build-windows
WEB_BUILD  ?= build-web
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=
DEPS       := sh scripts/setup-deps.sh

.PHONY: all build run check test test-asan bench fuzz package windows windows-zip test-windows bench-windows web format format-check clean help

all: build ## the same as build: what plain `make` does

# Configured every time: cheap, and it picks up packages installed since.
configure = cmake -S . -B $(1) $(2) $(CMAKE_ARGS)

build: ## builds both programs (and the tests) in build/
	@$(DEPS) build
	$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=Release)
	cmake --build $(BUILD) -j $(JOBS)

# The editor alone, no tests.
run: ## builds the editor alone and starts it in this directory
	@$(DEPS) run
	$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=Release)
	cmake --build $(BUILD) -j $(JOBS) --target huecrafterium
	./$(BUILD)/huecrafterium

# The quick loop while editing: the native tests alone, without the web page
# build, which needs emscripten; the browser tests run only where a page
# was built before.
check: ## builds and runs the native tests alone, without the web page
	@$(DEPS) check
	$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=Release -DHUE_REQUIRE_TESTS=OFF)
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The browser tests drive the web page, so it is built first.
WEB_PAGE = -DHUE_WEB_PAGE=$(CURDIR)/$(WEB_BUILD)/huecrafterium.html

test: web ## builds everything and runs every test
	@$(DEPS) test
	$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=Release -DHUE_REQUIRE_TESTS=ON $(WEB_PAGE))
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: web ## the tests again under AddressSanitizer and UBSan
	@$(DEPS) test-asan
	$(call configure,$(ASAN_BUILD),-DCMAKE_BUILD_TYPE=Debug -DHUE_SANITIZE=ON -DHUE_WERROR=ON -DHUE_REQUIRE_TESTS=ON $(WEB_PAGE))
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

bench: web ## runs the benchmarks (BENCH_ARGS=--quick for a short run)
	@$(DEPS) bench
	$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=Release -DHUE_BENCH=ON $(WEB_PAGE))
	cmake --build $(BUILD) -j $(JOBS)
	./$(BUILD)/bench/huebench $(BENCH_ARGS)
	./$(BUILD)/bench/webbench $(BENCH_ARGS)

# The libFuzzer targets, built with clang++; a finding fails the target.
FUZZ_SECONDS ?= 60
fuzz: ## builds the fuzzers with clang++ and runs each for FUZZ_SECONDS (60)
	@$(DEPS) fuzz
	$(call configure,build-fuzz,-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 -DHUE_FUZZ=ON -DHUE_TESTS=OFF -DHUE_FUZZ_SECONDS=$(FUZZ_SECONDS))
	cmake --build build-fuzz -j $(JOBS) --target fuzz

# The .deb of both programs, in $(BUILD)/.
package: ## builds the .deb of both programs in build/
	@$(DEPS) package
	$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=Release)
	cmake --build $(BUILD) -j $(JOBS) --target huecrafterium huecol
	cd $(BUILD) && cpack -G DEB

# The editor as one web page, built with emscripten: $(WEB_BUILD)/huecrafterium.html.
# Debian's emcc finds its JavaScript modules only through NODE_PATH when the
# machine's first node is not Debian's own.
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs
web: ## builds the editor as one web page, build-web/huecrafterium.html
	@$(DEPS) web
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DHUE_TESTS=OFF $(CMAKE_ARGS)
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# The Windows console program, cross-built with MinGW-w64: one static .exe.
windows: ## cross-builds build-windows/huecrafterium.exe and huecol.exe (MinGW-w64)
	@$(DEPS) windows
	$(call configure,$(WIN_BUILD),-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release)
	cmake --build $(WIN_BUILD) -j $(JOBS) --target huecrafterium huecol

# The Windows download: both programs, README, the copyright file and the
# man pages' text, in one zip (test-windows makes and tests it too).
windows-zip: ## builds build-windows/huecrafterium-<version>-windows-x64.zip
	@$(DEPS) windows
	$(call configure,$(WIN_BUILD),-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release)
	cmake --build $(WIN_BUILD) -j $(JOBS) --target windows-zip

# The headless suite cross-built and run under Wine, then the .exe under
# Wine on a pseudo-terminal (a native build of the end-to-end tests beside
# it), all in one Wine prefix inside the build folder, made once ahead of
# the parallel tests.
WIN_PREFIX = $(CURDIR)/$(WIN_BUILD)/wineprefix
test-windows: ## the tests cross-built and run under Wine, then the .exe
	@$(DEPS) test-windows
	$(call configure,$(WIN_BUILD),-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release)
	cmake --build $(WIN_BUILD) -j $(JOBS)
	test -d $(WIN_PREFIX) || HUE_WINEPREFIX=$(WIN_PREFIX) scripts/wine-run.sh wineboot -i
	ctest --test-dir $(WIN_BUILD) --output-on-failure -j $(JOBS)
	$(call configure,$(WIN_BUILD)/e2e,-DCMAKE_BUILD_TYPE=Release \
	  -DHUE_WINDOWS_EXE=$(CURDIR)/$(WIN_BUILD)/huecrafterium.exe -DHUE_WINEPREFIX=$(WIN_PREFIX))
	cmake --build $(WIN_BUILD)/e2e -j $(JOBS) --target windows_e2e_tests
	ctest --test-dir $(WIN_BUILD)/e2e -L windows --output-on-failure -j $(JOBS)

# The Windows figures that Wine can show: start-up and bytes per Down step.
bench-windows: test-windows ## the Windows figures that Wine can show
	$(call configure,$(WIN_BUILD)/e2e,-DHUE_BENCH=ON)
	cmake --build $(WIN_BUILD)/e2e -j $(JOBS) --target winebench
	./$(WIN_BUILD)/e2e/bench/winebench $(BENCH_ARGS)

# The formatter of the version setup-deps.sh pins: others format differently.
CLANG_FORMAT = clang-format-14
format: ## formats the sources with clang-format
	@$(DEPS) format
	$(CLANG_FORMAT) -i $$(git ls-files '*.cpp' '*.h')

format-check: ## fails naming each source that make format would change
	@$(DEPS) format
	CLANG_FORMAT=$(CLANG_FORMAT) sh scripts/check-format.sh

clean: ## removes the build folders
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz $(WIN_BUILD) $(WEB_BUILD)

help: ## lists the targets, one line each
	@sh scripts/targets.sh Makefile

# A target that does not exist: say so, and list those that do.
.DEFAULT:
	@echo "make: there is no target \"$@\"." >&2
	@sh scripts/targets.sh Makefile >&2
	@exit 2
