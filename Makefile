# The two commands of a fresh machine: `make demo` (one satellite pass on
# the station bench) and `make test` (every test). Both install what they
# need first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps build test demo report clean

all: build

deps:
	@tools/deps.sh

build: deps
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j$(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) --timeout 600

demo: build
	@echo "the demo pass is not built yet"

clean:
	rm -rf $(BUILD)
