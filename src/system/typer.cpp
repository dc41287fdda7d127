#include "system/typer.h"

#include "system/linux/xtesttyper.h"

std::unique_ptr<Typer> makeSystemTyper()
{
    return std::make_unique<XTestTyper>();
}
