// The region the tactical scope shows; null while the scope is not shown.
#pragma once

struct Region;

extern Region* scope_region;
