# make run: boot the shell on the demo device.  make test: build and run every test.
# make bench: build the benchmarks as well (they are not built otherwise; ctest runs none of them).
BUILD ?= build
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test build bench deps clean

run: build
	./$(BUILD)/hearth $(ARGS)

test: build
	ctest --test-dir $(BUILD) -j$(JOBS) --output-on-failure --no-tests=error

build: deps
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) -j$(JOBS)

bench: deps
	cmake -S . -B $(BUILD) -G Ninja -DHEARTH_BENCH=ON
	cmake --build $(BUILD) -j$(JOBS)

deps:
	@scripts/install-deps

clean:
	rm -rf $(BUILD)
