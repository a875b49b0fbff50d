# Front door: CMake + Ninja underneath.
BUILD_DIR ?= build
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: all debug test run bench fuzz test-sanitize format install clean deps

all: $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR)

deps:
	@tools/ensure-deps

$(BUILD_DIR)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)

# The same build with debug information and without optimisation, in build-debug/.
DEBUG_DIR ?= build-debug
debug: deps
	cmake -S . -B $(DEBUG_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)
	cmake --build $(DEBUG_DIR)

test: all
	@tools/ensure-deps --with-print-spooler
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j4
	@tools/run-unprivileged-tests $(BUILD_DIR)/tests/oac_tests

run: all
	cd examples && ../$(BUILD_DIR)/oac

# The installed binary is stripped of its symbols.
install: all
	cmake --install $(BUILD_DIR) --prefix $(PREFIX) --strip

bench: all
	@tools/ensure-deps --with-bench
	cmake -S . -B $(BUILD_DIR) >/dev/null
	cmake --build $(BUILD_DIR) --target session_bench store_bench listing_bench
	$(BUILD_DIR)/bench/store_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	$(BUILD_DIR)/bench/listing_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	$(BUILD_DIR)/bench/session_bench $(BUILD_DIR)/oac $(BUILD_DIR)/bench

# Each target runs for FUZZ_SECONDS, seeded from the test fixtures.
FUZZ_SECONDS ?= 60
FUZZ_DIR ?= build-fuzz
fuzz:
	@tools/ensure-deps --with-fuzz
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOAC_FUZZ=ON
	cmake --build $(FUZZ_DIR)
	tools/run-fuzzers $(FUZZ_DIR) $(FUZZ_SECONDS)

# The unit tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
SANITIZE_DIR ?= build-sanitize
test-sanitize:
	@tools/ensure-deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOAC_SANITIZE=ON
	cmake --build $(SANITIZE_DIR)
	ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j4 -L unit

# The lines changed since the last commit (staged or not) in the style of
# .clang-format; the rest of the tree stays as it is. FORMAT_BASE=main formats
# everything a branch changed.
FORMAT_BASE ?= HEAD
format:
	@tools/ensure-deps --with-format
	git clang-format --force --extensions cpp,h $(FORMAT_BASE)

clean:
	rm -rf $(BUILD_DIR) $(DEBUG_DIR)
