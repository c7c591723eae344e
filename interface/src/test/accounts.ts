// An account as `list_users` answers it: a plain active user with no dates,
// with whatever a test sets on top.
import type { UserDto } from '@/users/types';

export const userOf = (email: string, change: Partial<UserDto> = {}): UserDto => ({
  email,
  name: '',
  contactEmail: '',
  loginId: '',
  isStaff: false,
  isActive: true,
  quotaUsage: 0,
  quotaTotal: null,
  role: 'default',
  createTime: null,
  lastLogin: null,
  lastAccessTime: null,
  ...change,
});
