# `make run` builds everything and starts the program; `make test` builds
# everything and runs every test. Both install what is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test deps interface backend

deps:
	bash scripts/install-deps

interface: deps
	bash scripts/build-interface

backend: interface
	cmake -S backend -B $(BUILD_DIR) -G Ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: backend
	./$(BUILD_DIR)/tarvane-admin

test: backend
	bash scripts/run-tests $(BUILD_DIR)
