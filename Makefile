# make        builds everything into build/
# make run    builds and starts vorlaxen beside the demo databases
# make test   builds and runs every test
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all build run test clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	if [ -d $(BUILD)/demo ]; then cd $(BUILD)/demo && ../vorlaxen; else cd $(BUILD) && ./vorlaxen; fi

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
