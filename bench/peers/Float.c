/* Harmonic sum of 1/i and growth g := g*1.0625 for i = 1..40, six Newton steps of the square
   root of the sum, then the whole parts of r*1000 and g*10 added. */
#include <stdint.h>

float Harmonic, Growth, Root;
uint8_t Step;
int32_t Result;

void main(void) {
  Harmonic = 0;
  Growth = 1;
  for (Step = 1; Step <= 40; Step++) {
    Harmonic = Harmonic + 1.0f / (float)Step;
    Growth = Growth * 1.0625f;
  }
  Root = Harmonic;
  for (Step = 1; Step <= 6; Step++)
    Root = (Root + Harmonic / Root) * 0.5f;
  Result = (int32_t)(Root * 1000) + (int32_t)(Growth * 10);
  for (;;) {
  }
}
