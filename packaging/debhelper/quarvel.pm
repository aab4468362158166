#!/usr/bin/perl
# The dh sequence quarvel: dh_quarvel once the package build directories
# hold what the descriptions name, the programs and catalogues that
# dh_install puts there and the links that dh_link makes to them.
use warnings;
use strict;
use Debian::Debhelper::Dh_Lib;

insert_after('dh_link', 'dh_quarvel');

1;
