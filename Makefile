# make        builds everything into build/
# make run    builds and starts vorlaxen beside the demo databases
# make test   builds and runs every test
# make bench  builds and runs the benchmarks against sqlite3, rg and grep
#             (10 million listings, cached in VORLAXEN_BENCH_DIR), writing
#             bench/RESULTS.md; not part of make test
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all build run test bench clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	if [ -d $(BUILD)/demo ]; then cd $(BUILD)/demo && ../vorlaxen; else cd $(BUILD) && ./vorlaxen; fi

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	bench/run.sh $(BUILD)

clean:
	rm -rf $(BUILD)
