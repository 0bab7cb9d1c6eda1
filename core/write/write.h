#pragma once

// Writing: outputs written all together or not at all, pictures as PNG
// files' bytes, and frames as the binary targets' files.

#include "write/output_file.h"
#include "write/png_writer.h"
#include "write/target_files.h"
