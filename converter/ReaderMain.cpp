// HrbConvRead: reads an earlier release's file for the converter, which
// starts it afresh for each piece of reading (converter/MdbEarlierFile.cpp).

#include "converter/EarlierFile.h"

int main()
{
    return hrb::conv::runEarlierFileReader();
}
