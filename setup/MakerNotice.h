/* The maker's notice and version of the setup programs, shared by their code and resource scripts. */
#pragma once
#define HALVEX_MAKER_NOTICE "Copyright (C) 2026 Halvex Software"
#define HALVEX_SETUP_VERSION_TEXT "1.0.0.0"
#define HALVEX_SETUP_VERSION_NUMBERS 1, 0, 0, 0
