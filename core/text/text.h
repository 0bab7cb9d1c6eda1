#pragma once

// The text forms: frames as byte lists and C declarations, a file of
// several pictures' arrays, the conversion log, and frame text read back
// into a frame and its preview.

#include "text/byte_list.h"
#include "text/code_text.h"
#include "text/conversion_log.h"
#include "text/form_line.h"
#include "text/format_contents.h"
#include "text/frame_table.h"
#include "text/frame_text.h"
#include "text/frames_file.h"
#include "text/target_text.h"
#include "text/utf8.h"
