#!/usr/bin/perl
# The dh sequence quarvel: dh_quarvel once the package build directories
# hold what the descriptions name, the programs and catalogues that
# dh_install puts there and the links that dh_link makes to them, with the
# modes that dh_fixperms gives them, which the packages ship.
use warnings;
use strict;
use Debian::Debhelper::Dh_Lib;

insert_after('dh_fixperms', 'dh_quarvel');

1;
