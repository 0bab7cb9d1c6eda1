#pragma once

// Writing: outputs written all together or not at all, and pictures as PNG
// files' bytes.

#include "write/output_file.h"
#include "write/png_writer.h"
