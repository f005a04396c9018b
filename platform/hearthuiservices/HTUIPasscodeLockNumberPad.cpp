#include "hearthuiservices/HTUIPasscodeLockNumberPad.h"

HTUIPasscodeLockNumberPad::HTUIPasscodeLockNumberPad()
{
    setCircleSize(inputButtonCircleSize());
    const FNEdgeInsets spacing = inputButtonCircleSpacing();
    setHorizontalSpacing(spacing.left + spacing.right);
}
