#pragma once

// The real roots of a t^2 + b t + c = 0.

// count receives 0, 1 or 2 and root1, root2 the roots found, in no particular order; a double
// root, or a first-degree equation, gives one root.
void SolveQuadratic(double a, double b, double c, unsigned& count, double& root1, double& root2);
