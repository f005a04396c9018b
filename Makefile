# make run: boot the shell on the demo device.  make test: build and run every test.
BUILD ?= build
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test build deps clean

run: build
	./$(BUILD)/hearth $(ARGS)

test: build
	ctest --test-dir $(BUILD) -j$(JOBS) --output-on-failure --no-tests=error

build: deps
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) -j$(JOBS)

deps:
	@scripts/install-deps

clean:
	rm -rf $(BUILD)
