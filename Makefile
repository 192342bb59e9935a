# make        builds everything into build/
# make run    builds and starts vorlaxen beside the demo databases
# make test   builds and runs every test
# make package builds the Debian package (build/vorlaxen_VERSION_ARCH.deb)
# make fuzz   builds the fuzz targets with clang and runs each FUZZ_SECONDS
# make soak   runs the monkey test for 1,000,000 keys under the sanitizers
# make bench  builds and runs the benchmarks against sqlite3, rg and grep
#             (10 million listings, cached in VORLAXEN_BENCH_DIR), writing
#             bench/RESULTS.md; not part of make test
# make format lays out every C++ source as .clang-format says
# make format-check  fails, changing nothing, when a source's layout
#             differs from it, and names where
# make tidy   runs clang-tidy (.clang-tidy's checks) over every source in
#             src/, or over TIDY_FILES, with BUILD's compile_commands.json
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
# How many targets run side by side.
FUZZ_PARALLEL ?= 2

SANITIZE_BUILD ?= build-sanitize
SANITIZE_FLAGS = -DCMAKE_BUILD_TYPE=Debug -DVX_WERROR=ON -DVX_SANITIZE=ON
SOAK_KEYS ?= 1000000
CLANG_FORMAT ?= clang-format
FORMAT_FILES = $(shell find src tests bench -name '*.cpp' -o -name '*.h' | sort)
CLANG_TIDY ?= clang-tidy
TIDY_FILES ?= $(shell find src -name '*.cpp' | sort)

.PHONY: all build run test package bench bench-scale fuzz soak format format-check tidy clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	if [ -d $(BUILD)/demo ]; then cd $(BUILD)/demo && ../vorlaxen; else cd $(BUILD) && ./vorlaxen; fi

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

package: build
	cd $(BUILD) && cpack -G DEB

bench: build
	bench/run.sh $(BUILD)

bench-scale: build
	bench/scale.sh $(BUILD)

fuzz:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DVX_FUZZ=ON -DVX_TESTS=OFF -DVX_DEMO=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz
	tests/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_PARALLEL)

soak:
	$(MAKE) build BUILD=$(SANITIZE_BUILD) CMAKE_FLAGS="$(SANITIZE_FLAGS)"
	VX_MONKEY_KEYS=$(SOAK_KEYS) $(SANITIZE_BUILD)/test_shell --gtest_filter='Monkey.*'

format:
	@$(CLANG_FORMAT) -i $(FORMAT_FILES)

format-check:
	@$(CLANG_FORMAT) --dry-run -Werror $(FORMAT_FILES) && echo "every source is laid out as .clang-format says"

tidy: $(BUILD)/CMakeCache.txt
	printf '%s\n' $(TIDY_FILES) | xargs -r -n 4 -P $(JOBS) $(CLANG_TIDY) -p $(BUILD) --quiet

clean:
	rm -rf $(BUILD)
