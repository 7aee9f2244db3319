#!/usr/bin/env perl
# Tells whether a fuzz run met every refusal of the world file's reader: each
# call of Fail in the reader's source, read as its string literals with
# anything between them (never a comma: no number or name holds one), must
# match one of the messages the fuzz target wrote. Exits 1 when one is missed.
# Usage: checks_met.pl READER_SOURCE REFUSALS_FILE
use strict;
use warnings;

my ($source, $seen) = @ARGV;
open(my $in, "<", $source) or die "checks_met.pl: $source: $!\n";
my $code = do { local $/; <$in> };
open(my $refusals, "<", $seen) or die "checks_met.pl: $seen: the fuzz target wrote no refusals\n";
chomp(my @messages = <$refusals>);

# The pattern of the message a call builds, from just after "Fail(message," to its closing parenthesis.
sub MessagePattern {
  my ($at) = @_;
  my ($depth, $pattern, $between) = (1, "", 0);
  while ($depth > 0) {
    my $c = substr($code, $at++, 1);
    if ($c eq '"') {
      my $literal = "";
      while ((my $d = substr($code, $at++, 1)) ne '"') { $literal .= $d eq "\\" ? substr($code, $at++, 1) : $d; }
      $pattern .= "[^,]*" if $between;
      $pattern .= quotemeta($literal);
      $between = 0;
    } elsif ($c eq "(") {
      $depth++;
      $between = 1;
    } elsif ($c eq ")") {
      $depth--;
    } elsif ($c !~ /[\s+]/) {
      $between = 1;
    }
  }
  $pattern .= "[^,]*" if $between;
  return $pattern;
}

my ($checks, $missed) = (0, 0);
while ($code =~ /\bFail\(message,/g) {
  my $pattern = MessagePattern(pos($code));
  $checks++;
  next if grep { /^$pattern$/ } @messages;
  my $line = 1 + (substr($code, 0, pos($code)) =~ tr/\n//);
  print STDERR "checks_met.pl: no input met the check at line $line of $source\n";
  $missed++;
}
print "checks_met.pl: the run met ", $checks - $missed, " of the reader's $checks refusals\n";
exit($missed > 0 || $checks == 0 ? 1 : 0);
