#pragma once
// Registers the interface's component types and their settable fields with the TypeRegistry.

void RegisterGameUiTypes();
