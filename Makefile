# Two commands: `make test` builds everything with sanitizers and runs every test;
# `make demo` builds optimised and runs the shell on the bundled examples.
.PHONY: test demo check-alone

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The benchmark (tools/bench) is built with the demo; dxflib and dime are its references only.
BENCH_PACKAGES := libbenchmark-dev libdxflib-dev libdime-dev
DEMO_PACKAGES := cmake ninja-build g++ $(BENCH_PACKAGES)
# lld: the faster linker the build takes when it finds one. Clang compiles the test build: with
# the sanitizers it takes half of GCC's time, and it checks what GCC does not (enum ranges).
TEST_PACKAGES := $(DEMO_PACKAGES) libgtest-dev python3-ezdxf lld clang libclang-rt-14-dev librecad-data

# Installs the Debian packages named in $(1) that are missing.
install_missing = missing=""; for p in $(1); do \
	  dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  SUDO=$$( [ "$$(id -u)" = 0 ] || echo sudo ); \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi

# Tests run shuffled, and the unit tests twice, so that no test leans on another's leftovers;
# the shell and integration binaries, whose tests drive separate processes, run once (ONCE in
# tests/CMakeLists.txt). Each run prints its seed; `GTEST_RANDOM_SEED=<seed> make test`
# replays an order.
# Line tables only (-g1): the sanitizers' reports keep file and line, and the build, which
# compiles and links every test binary with debug information, is markedly faster.
TEST_CONFIGURE := CC=clang CXX=clang++ cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DTRV_SANITIZE=ON -DTRV_WERROR=ON -DTRV_UNITY=ON
# The unity batches hide a file that misses an include, so before building, the files changed
# since the commit named in tools/check_alone.last are parsed on their own (tools/check_alone.py).
test:
	@$(call install_missing,$(TEST_PACKAGES))
	$(TEST_CONFIGURE)
	/usr/bin/python3 tools/check_alone.py --build build --jobs $(JOBS)
	cmake --build build -j $(JOBS)
	cd build && GTEST_SHUFFLE=1 GTEST_REPEAT=2 ctest --output-on-failure -j $(JOBS)

# Every source and header parsed on its own; when all pass on a clean tree, tools/check_alone.last
# names HEAD, so that `make test` then checks only what changes after it (commit the file).
check-alone:
	@$(call install_missing,$(TEST_PACKAGES))
	$(TEST_CONFIGURE)
	/usr/bin/python3 tools/check_alone.py --build build --jobs $(JOBS) --all --record

# The demo keeps its registry in out/, never in the user's: the modules it registers are
# this checkout's, and a cadhost elsewhere must not find them. It compiles in unity batches
# with the precompiled standard headers, as the test build does, but with GCC, so that both
# compilers keep the code; a plain `cmake -S . -B <dir>` still compiles file by file.
demo:
	@$(call install_missing,$(DEMO_PACKAGES))
	cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTRV_UNITY=ON
	cmake --build build-release -j $(JOBS)
	CADHOST_REGISTRY=$(CURDIR)/out/registry.reg tools/demo.sh build-release/bin out
