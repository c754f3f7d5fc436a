#pragma once
// Attributes that only speed code up.

// Inlines every call of a hot loop. Under the sanitizers flattening adds nothing to the checks and
// makes an instrumented interpreter loop take minutes to compile.
#if defined(__SANITIZE_ADDRESS__)
#define VEL_FLATTEN
#else
#define VEL_FLATTEN [[gnu::flatten]]
#endif
