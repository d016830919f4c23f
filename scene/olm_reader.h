// The reader of the model editor's own files (.3D), for models that are not
// compiled.
#pragma once

struct ModelGroup;

// The root group of the model in the named file; every failure ends the
// program.
ModelGroup* olm_read_group(const char* file_name);
