/*
 * Declares the firmware helpers with C linkage, so C and C++ files can call one another.
 */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

unsigned char panel_byte(const unsigned char* frame, unsigned index);
unsigned long status_partial_sizes(void);
unsigned char overlay_first_partial_byte(void);

#ifdef __cplusplus
}
#endif
