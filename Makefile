# The two commands of the project: `make run` and `make test`. Both install what they
# need first (scripts/setup).
BUILD_DIR ?= build
ASAN_BUILD_DIR ?= build-asan
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all setup configure build run test test-asan bench fuzz format-check clean

all: build

setup:
	@scripts/setup

configure: setup
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@scripts/run-app $(BUILD_DIR)/bin/zelmora

test: build
	@mkdir -p $(BUILD_DIR)/screenshots
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Every test again under AddressSanitizer and UndefinedBehaviorSanitizer, with leak
# detection on; tests/lsan.supp names the libraries whose own leaks are known.
test-asan: setup
	@cmake -S . -B $(ASAN_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELMORA_SANITIZE=ON -DZELMORA_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(ASAN_BUILD_DIR) -j $(JOBS)
	@cd $(ASAN_BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	@scripts/bench $(BUILD_DIR)

# The chapter file decoder under libFuzzer for FUZZ_SECONDS, from the seed corpus and the
# test fixtures; new inputs go to $(FUZZ_BUILD_DIR)/corpus.
fuzz: setup
	@cmake -S fuzz -B $(FUZZ_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
	@cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS)
	@mkdir -p $(FUZZ_BUILD_DIR)/corpus
	@$(FUZZ_BUILD_DIR)/fuzz_topicrecords -max_total_time=$(FUZZ_SECONDS) -max_len=65536 \
		$(FUZZ_BUILD_DIR)/corpus fuzz/corpus tests/catalogue/fixtures/bundle

# The C++ sources against the repository's .clang-format.
format-check: setup
	@scripts/check-format

clean:
	@rm -rf $(BUILD_DIR) $(ASAN_BUILD_DIR) $(FUZZ_BUILD_DIR)
