#!/usr/bin/perl
# The dh sequence quarvel: dh_quarvel once the package build directories
# hold what dh_install puts there, the programs and catalogues that the
# descriptions name.
use warnings;
use strict;
use Debian::Debhelper::Dh_Lib;

insert_after('dh_install', 'dh_quarvel');

1;
