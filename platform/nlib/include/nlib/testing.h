/* Controls for tests of code that calls the library: make a chosen work-area
 * allocation fail, as a real shortage of memory would. */
#ifndef NLIB_TESTING_H
#define NLIB_TESTING_H

#ifdef __cplusplus
extern "C" {
#endif

/* The n-th work-area allocation from now fails (n = 1 is the next one), and
 * only that one; 0 or a negative n disarms. */
void nlib_test_fail_allocation(long n);

/* Whether the armed failure has happened since nlib_test_fail_allocation. */
int nlib_test_allocation_failed(void);

#ifdef __cplusplus
}
#endif

#endif
