// Hands the coverage counters of a forked child back to the fuzzer in the
// parent, through a shared mapping, so that a child's run guides the fuzzer
// as if it had run in the fuzzer's own process.
#pragma once

// Makes the shared mapping; call once, before the first fork.
void shared_coverage_init();
// In the child, just before it ends: its counters go to the mapping.
void shared_coverage_publish();
// In the parent, after the child ended: the child's counters become ours.
void shared_coverage_collect();
