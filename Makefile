# The two set-up commands: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
RELEASE_BUILD ?= build-release
FUZZ_BUILD ?= build-fuzz
RUN_DIR    ?= run
DEB_BUILD  ?= build-deb
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
WERROR     ?= $(if $(CI),ON,OFF)
FUZZ_SECONDS ?= 20
PREFIX     ?= /usr/local

.PHONY: run test bench deps build build-asan release golden elements clean install uninstall deb lintian

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVIK_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTARVIK_SANITIZE=ON -DTARVIK_WERROR=$(WERROR)
	cmake --build $(ASAN_BUILD) -j $(JOBS)

release: deps
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DTARVIK_WERROR=$(WERROR)

run: release
	cmake --build $(RELEASE_BUILD) -j $(JOBS) --target tarvik
	@scripts/run-sample $(RELEASE_BUILD)/tarvik $(RUN_DIR)

test: build build-asan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -L "unit|e2e"
	@scripts/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: release
	cmake --build $(RELEASE_BUILD) -j $(JOBS) --target tarvik_bench
	$(RELEASE_BUILD)/bench/tarvik_bench

# The release build installed under $(PREFIX) (make install PREFIX=$$HOME/.local for one user);
# sudo is asked for only when $(PREFIX) is not writable.
install: release
	cmake --build $(RELEASE_BUILD) -j $(JOBS) --target tarvik
	@scripts/as-installer $(PREFIX) cmake --install $(RELEASE_BUILD) --prefix $(PREFIX)

# Removes what the last make install wrote, and the folders it made.
uninstall:
	@scripts/as-installer $(PREFIX) cmake -DTARVIK_BUILD_DIR=$(RELEASE_BUILD) -P cmake/uninstall.cmake

# A Debian package, tarvik_VERSION_ARCH.deb in this folder: apt install ./tarvik_*.deb
deb: deps
	cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DTARVIK_WERROR=$(WERROR) \
	  -DTARVIK_BUILD_TESTS=OFF -DTARVIK_DEBIAN=ON -DCMAKE_INSTALL_PREFIX=/usr
	cmake --build $(DEB_BUILD) -j $(JOBS)
	cd $(DEB_BUILD) && cpack -G DEB

# The package checked by lintian (installed when missing).
lintian: deb
	@scripts/check-package

# Today's element sets from CelesTrak into $(RUN_DIR)/kep.log (replaced only by a complete download).
elements:
	mkdir -p $(RUN_DIR)
	cd $(RUN_DIR) && $(CURDIR)/scripts/fetch-elements

# Regenerates the reviewed golden screenshots; look at every changed PNG before committing it.
golden: build
	scripts/update-golden $(BUILD)/tarvik

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(RELEASE_BUILD) $(DEB_BUILD)
