/* The vector table and the reset handler of a bare-metal Cortex-M4. */
#include <stdint.h>

int main(void);

void Reset_Handler(void);

void Reset_Handler(void)
{
    (void)main();
    for (;;) {
    }
}

__attribute__((section(".isr_vector"), used)) static void (*const vectors[2])(void) = {
    (void (*)(void))0x20020000u, /* the initial stack pointer: the end of RAM */
    Reset_Handler,
};
