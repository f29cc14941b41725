# Entry points for a fresh Debian machine: `make run` starts the app, `make test` runs every test.
# Each target installs what is missing (scripts/setup.sh), configures and builds first.

BUILD ?= build
MAKE_BUILD ?= build-make
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
TSAN_BUILD ?= build-tsan
FUZZ_SECONDS ?= 30
FUZZ_JOBS ?= $(JOBS)
SOAK_SECONDS ?= 7200
SOAK_SEED ?= 1
SOAK_KILLS ?= 300
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DPADSHELF_WERROR=ON
endif
ARGS ?=

# Compiles go through ccache when it is installed (CMakeLists.txt finds it). Paths are hashed relative
# to this folder and the working folder is left out, so another build folder with the same flags, or a
# clone elsewhere, hits the same entries (but for the test programs, which have the source folder's
# path compiled in); the settings let units that use the tests' precompiled header be cached too.
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= true
export CCACHE_SLOPPINESS ?= pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_MAXSIZE ?= 8G

.PHONY: setup build build-default run test install deb test-sanitize test-thread fuzz soak bench clean

setup:
	@bash scripts/setup.sh

$(BUILD)/build.ninja: | setup
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# The default generator (Unix Makefiles), the way a newcomer or an IDE configures, in a Release build
# (-O3, where gcc 12 warns of more than at -O2): the app builds there too.
build-default: setup
	cmake -S . -B $(MAKE_BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(MAKE_BUILD) -j $(JOBS) --target padshelf

run: build
	./$(BUILD)/desktop/padshelf $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Installs padshelf, padshelf-check and their files into PREFIX, under DESTDIR when it is given (a
# staged install for packaging): `make install PREFIX=$$HOME/.local`, `make install DESTDIR=/tmp/stage`.
PREFIX ?= /usr/local
INSTALL_TARGETS = padshelf padshelf-check padshelf_install_files
install: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target $(INSTALL_TARGETS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package of the same files, $(BUILD)/padshelf_VERSION_ARCH.deb.
deb: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target $(INSTALL_TARGETS)
	cd $(BUILD) && cpack -G DEB

$(ASAN_BUILD)/build.ninja: | setup
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPADSHELF_SANITIZE=ON -DPADSHELF_BENCH=OFF $(CMAKE_FLAGS)

test-sanitize: setup $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target unit_tests
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -L unit

# The tests that run the HTTP worker, the decode thread, the remote configuration worker and the Java
# UI thread, under ThreadSanitizer; any report fails the run.
$(TSAN_BUILD)/build.ninja: | setup
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPADSHELF_THREAD_TESTS=ON -DPADSHELF_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
	  $(CMAKE_FLAGS)

test-thread: setup $(TSAN_BUILD)/build.ninja
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target thread_tests
	TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
	  ctest --test-dir $(TSAN_BUILD) --output-on-failure -j $(JOBS) -L thread

# libFuzzer programs (clang) with AddressSanitizer and UBSan, every library instrumented; each runs
# FUZZ_SECONDS from its seed corpus, FUZZ_JOBS of them at a time.
$(FUZZ_BUILD)/build.ninja: | setup
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DPADSHELF_FUZZ=ON -DPADSHELF_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
	  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"

fuzz: setup $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)

# Two hours of app time of the seeded monkey on the real binary (see scripts/soak.sh), then SOAK_KILLS
# SIGKILLs during first starts and updates, each followed by a start that must find consistent stores.
soak: build
	bash scripts/soak.sh $(BUILD) $(SOAK_SECONDS) $(SOAK_SEED)
	PADSHELF_CRASH_KILLS=$(SOAK_KILLS) ./$(BUILD)/tests/e2e/e2e_tests --gtest_filter='CrashConsistencyTest.*'

# The benchmarks are not part of `make build`/`make test`: this builds and runs them.
bench: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) $(MAKE_BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
