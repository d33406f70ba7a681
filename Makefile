# Convenience targets; see README.md.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: build play test sanitize clean

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j $(JOBS)

# quit, exit and resign end the program with status 1: that is a normal end.
play: build
	mkdir -p play/games play/tests
	cd play && ../build/varnholt $(ARGS); status=$$?; [ $$status -le 1 ]

test: build
	ctest --test-dir build --output-on-failure -j $(JOBS)

sanitize:
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVARNHOLT_SANITIZE=ON
	cmake --build build-sanitize -j $(JOBS)
	ctest --test-dir build-sanitize --output-on-failure -j $(JOBS)

clean:
	rm -rf build build-sanitize
