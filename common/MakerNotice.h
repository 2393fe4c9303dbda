/* The maker's notice, shared by the programs' code and their version resources. */
#pragma once
#define HALVEX_MAKER_NOTICE "Copyright (C) 2026 Halvex Software"
