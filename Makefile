# `make run` builds everything and starts the program; `make test` checks the
# layout of the sources and the house rules (the native floors, the
# interface's imports), builds everything and runs every test. Both install
# what is missing first, and build only what changed since the last time.
# `make format` lays the sources out as the check wants them. `make package`
# makes the Debian package of the program, `make release` the update package
# with its signature and manifest, `make demo` starts it against the fake
# server filled with a small organisation.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test package release demo deps interface-packages interface backend format format-check rules-check

deps:
	bash scripts/install-deps

interface-packages: deps
	bash scripts/install-interface-packages

interface: interface-packages
	bash scripts/build-interface

# Once configured, the build itself configures again when a CMake file changed.
backend: interface
	test -f $(BUILD_DIR)/build.ninja || cmake -S backend -B $(BUILD_DIR) -G Ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

format: interface-packages
	bash scripts/format

format-check: interface-packages
	bash scripts/format --check

rules-check: deps
	python3 scripts/check-house-rules

run: backend
	./$(BUILD_DIR)/tarvane-admin

# tarvane-admin_<version>_amd64.deb in the build folder.
package: backend
	cmake --build $(BUILD_DIR) --target package

# The program against the fake servers, in a scratch home and keyring.
demo: backend
	bash scripts/with-test-services python3 scripts/demo $(BUILD_DIR)

test: format-check rules-check backend
	bash scripts/run-tests $(BUILD_DIR)

# The update package, its signature and latest.json, in $(BUILD_DIR)/release:
#   make release RELEASE_KEY=<minisign secret key> RELEASE_NOTES=<folder of <language>.md>
release: backend
	python3 scripts/make-release --build-dir $(BUILD_DIR) --secret-key "$(RELEASE_KEY)" --notes "$(RELEASE_NOTES)"
