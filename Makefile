# The two commands of a fresh machine: `make demo` (one satellite pass on
# the station bench) and `make test` (every test). Both install what they
# need first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps build dist test demo report bench soak clean

all: build

deps:
	@tools/deps.sh

build: deps
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j$(JOBS)

# The package a station loads: build/dist/ (every build makes it).
dist: build
	@ls -l $(BUILD)/dist

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) --timeout 600

# One pass on the station bench in DOSBox, cross-checked against the host
# run of the same pass; pictures and logs land in $(BUILD)/demo.
demo: build
	$(BUILD)/tools/demo --out $(BUILD)/demo

# Six simulated hours of tracking on the station bench (about 12 minutes);
# SOAK_ARGS passes options, e.g. SOAK_ARGS="--speedup 8 --sp 1200 --ui 0
# --ba 2 --off 0" for a line that cannot keep up. Logs land in $(BUILD)/soak.
SOAK_ARGS ?=
soak: build
	$(BUILD)/tools/soak --out $(BUILD)/soak $(SOAK_ARGS)

# The tracking-accuracy report: docs/accuracy.md and docs/accuracy.png.
report: build
	$(BUILD)/tools/accuracy --md docs/accuracy.md --png docs/accuracy.png --work $(BUILD)

# What a work pass costs: the DOS build in DOSBox counted instruction by
# instruction (also in $(BUILD)/passcost.md, and the figures of
# docs/performance.md, the README and the manual rewritten), what the orbit predictor takes of a timer
# tick with and without the rotor output ($(BUILD)/rotorcost.md), what the
# hotkeys add to a key's interrupt ($(BUILD)/keycost.md), then the host
# build. BENCH_ARGS passes options, e.g.
# BENCH_ARGS="--fifoless 10 --baud 14400 --text 23" for ten minutes of the
# FIFO-less receiver beside the tracking driver.
BENCH_ARGS ?=
bench: build
	$(BUILD)/checks/passcost --md $(BUILD)/passcost.md --doc docs/performance.md --readme README.md \
	    --manual dist/sintrova.txt --profile $(BUILD)/passprofile.txt $(BENCH_ARGS)
	$(BUILD)/checks/rotorcost --md $(BUILD)/rotorcost.md
	$(BUILD)/checks/predcost
	$(BUILD)/checks/keycost --md $(BUILD)/keycost.md
	@if [ -x $(BUILD)/checks/bench_pass ]; then $(BUILD)/checks/bench_pass; fi

clean:
	rm -rf $(BUILD)
